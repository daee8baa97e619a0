#include "app/statements/pdf/system_faces.h"

#include "app/core/unicode_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>

namespace quorvel::app::system_faces {

namespace {

struct CharSetFree {
    void operator()(FcCharSet *set) const { FcCharSetDestroy(set); }
};
struct PatternFree {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetFree {
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetFree>;

// A face found before, and what it draws: the next character is looked for there first, so a text in one script asks
// the font configuration once.
struct KnownFace {
    QString family;
    CharSet characters;
};

struct Answers {
    QMutex mutex;
    QHash<QString, std::optional<QString>> byCharacter;
    std::vector<KnownFace> faces;
};

Answers &answers()
{
    static Answers kept;
    return kept;
}

// Qt finds the face by that family name and it draws them all with no other face's help.
bool qtDraws(const QString &family, const QList<uint> &codes)
{
    QFont font;
    font.setFamilies({family});
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    const QFontMetricsF metrics(font);
    for (const uint c : codes) {
        if (!drawsNothing(c) && !metrics.inFontUcs4(c))
            return false;
    }
    return true;
}

// A face of outlines that a document can embed: TrueType outlines, no colour pictures.
bool embeddable(FcPattern *font)
{
    FcBool outline = FcFalse;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
        return false;
    FcBool color = FcFalse;
    if (FcPatternGetBool(font, FC_COLOR, 0, &color) == FcResultMatch && color)
        return false;
    FcChar8 *format = nullptr;
    return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
           std::strcmp(reinterpret_cast<const char *>(format), "TrueType") == 0;
}

std::optional<QString> lookUp(Answers &kept, const QList<uint> &codes)
{
    CharSet wanted(FcCharSetCreate());
    for (const uint c : codes) {
        if (!drawsNothing(c))
            FcCharSetAddChar(wanted.get(), c);
    }
    if (FcCharSetCount(wanted.get()) == 0)
        return std::nullopt;
    for (const KnownFace &face : kept.faces) {
        if (FcCharSetIsSubset(wanted.get(), face.characters.get()))
            return face.family;
    }
    if (!FcInit())
        return std::nullopt;
    std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcFontSet, FontSetFree> sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern *font = sorted->fonts[i];
        FcCharSet *has = nullptr;
        FcChar8 *family = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetIsSubset(wanted.get(), has) ||
            !embeddable(font) || FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(family));
        if (!qtDraws(name, codes))
            continue;
        kept.faces.push_back({name, CharSet(FcCharSetCopy(has))});
        return name;
    }
    return std::nullopt;
}

} // namespace

bool drawsNothing(char32_t c)
{
    if (UnicodeText::isDefaultIgnorable(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

std::optional<QString> familyDrawing(QStringView character)
{
    Answers &kept = answers();
    const QString key = character.toString();
    QMutexLocker lock(&kept.mutex);
    const auto known = kept.byCharacter.constFind(key);
    if (known != kept.byCharacter.constEnd())
        return *known;
    const std::optional<QString> family = lookUp(kept, key.toUcs4());
    kept.byCharacter.insert(key, family);
    return family;
}

} // namespace quorvel::app::system_faces
