#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

namespace quorvel::app {

// The statement's two faces, made from the TrueType files it was given and registered with the application for as
// long as this object lives, and a face for pictures (emoji and signs) when one was given. Every font it hands out
// draws only with its own face: a letter the face lacks is never taken from another font, so the document embeds
// these faces and nothing else. A font names the pictures face as its second family: the statement's text sets what
// its own face lacks of pictures in that face (PrintableText).
class StatementFonts {
public:
    // The two bundled faces our documents are set in, in the program's fonts folder
    // (engine::FontLoader::bundledFontsFolder()).
    static inline const QString kRegularFontFile = QStringLiteral("dm-sans-400-normal.ttf");
    static inline const QString kBoldFontFile = QStringLiteral("dm-sans-700-normal.ttf");
    // The system's outline face for emoji and signs (Debian's fonts-symbola): the colour emoji face holds pictures,
    // not outlines, and cannot be embedded in a document.
    static inline const QString kPicturesFontFile =
        QStringLiteral("/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf");

    // Throws std::runtime_error naming the face that cannot be read; a pictures face that cannot be read is left out.
    StatementFonts(const QByteArray &regular, const QByteArray &bold, const QByteArray &pictures = QByteArray());
    ~StatementFonts();

    StatementFonts(const StatementFonts &) = delete;
    StatementFonts &operator=(const StatementFonts &) = delete;

    // The pictures face's file as it is installed; empty when it is not.
    static QByteArray installedPicturesFace();

    // Sizes are in points (the document's unit).
    QFont regular(int size) const;
    QFont bold(int size) const;

private:
    QFont make(const QString &family, int size, bool bold) const;

    int m_regularId = -1;
    int m_boldId = -1;
    int m_picturesId = -1;
    QString m_regularFamily;
    QString m_boldFamily;
    QString m_picturesFamily;
};

} // namespace quorvel::app
