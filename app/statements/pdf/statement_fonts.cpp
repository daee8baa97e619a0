#include "app/statements/pdf/statement_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <stdexcept>

namespace quorvel::app {

namespace {

// Registers one face; its family name, or an exception naming `what`.
QString addFace(const QByteArray &data, int &id, const char *what)
{
    id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw std::runtime_error(std::string("The ") + what + " font cannot be read");
    return families.first();
}

} // namespace

StatementFonts::StatementFonts(const QByteArray &regular, const QByteArray &bold, const QByteArray &pictures)
{
    try {
        m_regularFamily = addFace(regular, m_regularId, "regular");
        m_boldFamily = addFace(bold, m_boldId, "bold");
        if (!pictures.isEmpty()) {
            m_picturesId = QFontDatabase::addApplicationFontFromData(pictures);
            m_picturesFamily =
                m_picturesId < 0 ? QString() : QFontDatabase::applicationFontFamilies(m_picturesId).value(0);
        }
    } catch (...) {
        if (m_regularId >= 0)
            QFontDatabase::removeApplicationFont(m_regularId);
        if (m_boldId >= 0)
            QFontDatabase::removeApplicationFont(m_boldId);
        throw;
    }
}

StatementFonts::~StatementFonts()
{
    if (m_picturesId >= 0)
        QFontDatabase::removeApplicationFont(m_picturesId);
    QFontDatabase::removeApplicationFont(m_boldId);
    QFontDatabase::removeApplicationFont(m_regularId);
}

QByteArray StatementFonts::installedPicturesFace()
{
    QFile file(kPicturesFontFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QFont StatementFonts::regular(int size) const
{
    return make(m_regularFamily, size, false);
}

QFont StatementFonts::bold(int size) const
{
    return make(m_boldFamily, size, true);
}

QFont StatementFonts::make(const QString &family, int size, bool bold) const
{
    QFont font(family);
    // Only the first family draws (no merging); the second names the face for the pictures the first lacks.
    font.setFamilies(m_picturesFamily.isEmpty() ? QStringList{family} : QStringList{family, m_picturesFamily});
    // The document's unit is the point, so a size in pixels is a size in points whatever the screen's resolution.
    font.setPixelSize(size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace quorvel::app
