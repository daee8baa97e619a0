#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

namespace quorvel::app {

// The statement's two faces, made from the TrueType files it was given and registered with the application for as
// long as this object lives. Every font it hands out draws only with its own face: a letter the face lacks is never
// taken from another font, so the document embeds these two faces and nothing else.
class StatementFonts {
public:
    // The two bundled faces our documents are set in, in the program's fonts folder
    // (engine::FontLoader::bundledFontsFolder()).
    static inline const QString kRegularFontFile = QStringLiteral("dm-sans-400-normal.ttf");
    static inline const QString kBoldFontFile = QStringLiteral("dm-sans-700-normal.ttf");

    // Throws std::runtime_error naming the face that cannot be read.
    StatementFonts(const QByteArray &regular, const QByteArray &bold);
    ~StatementFonts();

    StatementFonts(const StatementFonts &) = delete;
    StatementFonts &operator=(const StatementFonts &) = delete;

    // Sizes are in points (the document's unit).
    QFont regular(int size) const;
    QFont bold(int size) const;

private:
    QFont make(const QString &family, int size, bool bold) const;

    int m_regularId = -1;
    int m_boldId = -1;
    QString m_regularFamily;
    QString m_boldFamily;
};

} // namespace quorvel::app
