#pragma once

#include <QString>
#include <QVariant>

// Why the host did not take the picked file as the set-up's logo, in the words the set-up shows: the details of its
// pickLogo error (engine::channel_names::kLogoRefusedError).
namespace quorvel::app::logo_refusal {

// The text in the set-up's language (loaded for it); empty for details that name no known reason.
QString text(const QString &language, const QVariant &details);

} // namespace quorvel::app::logo_refusal
