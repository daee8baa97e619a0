#include "app/configurator/logo_refusal.h"

#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "engine/channels/channel_names.h"
#include "engine/platform/picture_file.h"

#include <QVariantMap>

namespace quorvel::app::logo_refusal {

QString text(const QString &language, const QVariant &details)
{
    namespace names = engine::channel_names;
    const QVariantMap map = details.toMap();
    const QString reason = map.value(names::kLogoRefusalReason).toString();
    // The name as the file system gave it, kept apart from the sentence around it.
    const QString name = UnicodeText::shownIsolated(map.value(names::kLogoRefusalFileName).toString());
    // The set-up has texts of its own; the catalogs serve its language as they will serve the program.
    const S s = S::load(language);
    if (reason == names::kLogoMissing)
        return s.setup_logo_missing(name);
    if (reason == names::kLogoNotAFile)
        return s.setup_logo_not_a_file(name);
    if (reason == names::kLogoTooLarge)
        return s.setup_logo_too_large(name, QString::number(engine::PictureFile::kMaxBytes / (1024 * 1024)));
    if (reason == names::kLogoTooManyPixels)
        return s.setup_logo_too_many_pixels(name);
    if (reason == names::kLogoNotAPicture)
        return s.setup_logo_not_a_picture(name);
    return QString();
}

} // namespace quorvel::app::logo_refusal
