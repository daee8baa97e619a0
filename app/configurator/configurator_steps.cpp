#include "app/configurator/configurator_steps.h"

#include "app/configurator/configurator_texts.h"
#include "app/configurator/configurator_widgets.h"
#include "app/data/storage/path_guard.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/amount_input.h"
#include "engine/platform/picture_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

const QString kScreen1 = QStringLiteral(":/assets/images/screen1.png");
const QString kScreen3 = QStringLiteral(":/assets/images/screen3.png");
constexpr int kStepImageHeight = 300;
constexpr int kLogoHeight = 180;

// A picture as wide as the card and `height` pixels high, scaled to fit without cropping, with rounded corners.
class CardPicture : public QWidget {
public:
    CardPicture(const QImage &image, int height, int radius) : m_image(image), m_radius(radius)
    {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSize size = m_image.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        if (m_radius > 0) {
            QPainterPath clip;
            clip.addRoundedRect(target, m_radius, m_radius);
            painter.setClipPath(clip);
        }
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
    int m_radius;
};

QWidget *row(std::initializer_list<QWidget *> children)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *child : children)
        layout->addWidget(child, 1);
    return box;
}

QLabel *fieldLabel(const QString &text)
{
    QLabel *label = configuratorLabel(text, 14);
    label->setFont(AppFonts::dmSans(14, QFont::DemiBold));
    return label;
}

} // namespace

ConfiguratorSteps::ConfiguratorSteps(ConfiguratorAnswers &answers, Fields &fields, Actions actions,
                                     std::function<QDateTime()> now)
    : m_answers(answers), m_fields(fields), m_actions(std::move(actions)), m_now(std::move(now))
{
}

QString ConfiguratorSteps::t(const QString &key) const
{
    return ConfiguratorTexts::text(m_answers.language, key);
}

void ConfiguratorSteps::pressEnter()
{
    if (m_enter)
        m_enter();
}

QWidget *ConfiguratorSteps::build(int step)
{
    m_enter = nullptr;
    switch (step) {
    case 0:
        return buildLanguageStep();
    case 1:
        return buildDirectoryStep();
    case 2:
        return buildOrderFormatStep();
    case 3:
        return buildAmountStep(false);
    case 4:
        return buildAmountStep(true);
    case 5:
        return buildClientStep();
    case 6:
        return buildLogoStep();
    case 7:
        return buildFinishStep();
    default:
        return new QWidget;
    }
}

QWidget *ConfiguratorSteps::buildLanguageStep()
{
    auto *card = new StepCard(t(QStringLiteral("languageTitle")), t(QStringLiteral("languageSubtitle")));
    card->setObjectName(QStringLiteral("languageStep"));
    static const QList<std::pair<QString, QString>> languages = {
        {QStringLiteral("Polski"), QStringLiteral("pl")},   {QStringLiteral("English"), QStringLiteral("en")},
        {QStringLiteral("Español"), QStringLiteral("es")},  {QStringLiteral("Deutsch"), QStringLiteral("de")},
        {QStringLiteral("Français"), QStringLiteral("fr")},
    };
    for (const auto &[label, code] : languages) {
        card->addChild(new ChoiceRow(label, m_answers.language == code,
                                     [this, code = code] {
                                         m_answers.language = code;
                                         m_actions.redraw();
                                     }),
                       8);
    }
    QLabel *heading = fieldLabel(t(QStringLiteral("dateFormatTitle")));
    card->addChild(heading, 28);
    card->addChild(configuratorLabel(t(QStringLiteral("dateFormatSubtitle")), 13, true), 4);
    static const QStringList labels = {QStringLiteral("DD.MM.YYYY"), QStringLiteral("DD/MM/YYYY"),
                                       QStringLiteral("MM/DD/YYYY"), QStringLiteral("YYYY-MM-DD")};
    for (std::size_t i = 0; i < kDateFormatOptions.size(); ++i) {
        const DateFormatOption option = kDateFormatOptions[i];
        const QString example =
            t(QStringLiteral("dateFormatExample")).replace(QStringLiteral("{example}"), previewSample(option));
        card->addChild(new ChoiceRow(
                           labels.at(int(i)), m_answers.dateFormat == option,
                           [this, option] {
                               m_answers.dateFormat = option;
                               m_actions.redraw();
                           },
                           example),
                       8);
    }
    card->addChild(new StepButton(StepButton::Kind::Primary, t(QStringLiteral("continue")), m_actions.next), 28);
    m_enter = m_actions.next;
    return card;
}

QWidget *ConfiguratorSteps::buildDirectoryStep()
{
    QImageReader picture(kScreen1);
    auto *card = new StepCard(t(QStringLiteral("directoryTitle")), t(QStringLiteral("directorySubtitle")),
                              new CardPicture(picture.read(), kStepImageHeight, 12));
    card->setObjectName(QStringLiteral("directoryStep"));
    card->addChild(fieldLabel(t(QStringLiteral("stepCatalog"))), 0);

    auto *target = new ElidedLabel(QString(), Qt::AlignLeft, 2);
    target->setObjectName(QStringLiteral("directoryTarget"));
    auto *targetBox = new QWidget;
    targetBox->setObjectName(QStringLiteral("directoryTargetBox"));
    targetBox->setStyleSheet(QStringLiteral("#directoryTargetBox { border: 1px solid %1; border-radius: 10px; }")
                                 .arg(AppColors::css(AppColors::faintWhite(0.12))));
    auto *boxLayout = new QVBoxLayout(targetBox);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    boxLayout->addWidget(target);
    const auto showTarget = [this, target] {
        const QString name = m_fields.catalog.trimmed();
        const bool complete = !m_answers.directoryPath.isEmpty() && !name.isEmpty();
        target->setText(complete ? QDir::toNativeSeparators(m_answers.directoryPath) + QDir::separator() + name
                                 : t(QStringLiteral("directoryTargetHint")));
        target->setColor(complete ? AppColors::textOnDark() : AppColors::faintWhite(0.4));
    };
    auto *field =
        new InputField(m_fields.catalog, t(QStringLiteral("catalogHint")), [this, showTarget](const QString &text) {
            m_fields.catalog = text;
            m_answers.catalogName = text;
            showTarget();
        });
    field->setObjectName(QStringLiteral("catalogField"));
    card->addChild(field, 8);
    auto *pick = new StepButton(StepButton::Kind::Primary, t(QStringLiteral("pickDirectory")), m_actions.pickDirectory);
    pick->setObjectName(QStringLiteral("pickDirectoryButton"));
    card->addChild(pick, 16);
    card->addChild(fieldLabel(t(QStringLiteral("directoryTargetLabel"))), 20);
    card->addChild(targetBox, 8);
    showTarget();
    m_enter = [this] {
        const QString error = continueFromDirectory();
        if (!error.isEmpty()) {
            m_actions.showError(t(error));
            return;
        }
        m_actions.next();
    };
    card->addChild(new StepButton(StepButton::Kind::Primary, t(QStringLiteral("continue")), m_enter), 24);
    return card;
}

QString ConfiguratorSteps::continueFromDirectory()
{
    if (m_answers.directoryPath.trimmed().isEmpty())
        return QStringLiteral("directoryError");
    const QString name = m_fields.catalog.trimmed();
    if (name.isEmpty())
        return QStringLiteral("catalogError");
    m_answers.catalogName = name;
    if (!createCatalogFolder(m_answers.directoryPath, name))
        return QStringLiteral("directoryCreateError");
    return QString();
}

QString ConfiguratorSteps::clientForPreview() const
{
    return m_answers.clientName.trimmed().isEmpty() ? t(QStringLiteral("clientHint")) : m_answers.clientName;
}

QWidget *ConfiguratorSteps::buildOrderFormatStep()
{
    auto *card = new StepCard(t(QStringLiteral("orderFormatTitle")), t(QStringLiteral("orderFormatSubtitle")));
    card->setObjectName(QStringLiteral("orderFormatStep"));
    static const QStringList titles = {QStringLiteral("orderFormatPreset1Title"),
                                       QStringLiteral("orderFormatPreset2Title"),
                                       QStringLiteral("orderFormatPreset3Title")};
    for (int preset = 0; preset < 3; ++preset) {
        card->addChild(new ChoiceRow(t(titles.at(preset)), m_answers.orderFormatPreset == preset,
                                     [this, preset] {
                                         m_answers.orderFormatPreset = preset;
                                         m_actions.redraw();
                                     }),
                       8);
    }
    auto *preview = new QWidget;
    preview->setObjectName(QStringLiteral("folderPreview"));
    preview->setStyleSheet(QStringLiteral("#folderPreview { border: 1px solid %1; border-radius: 10px; }")
                               .arg(AppColors::css(AppColors::faintWhite(0.12))));
    auto *tree = new QVBoxLayout(preview);
    tree->setContentsMargins(14, 12, 14, 12);
    tree->setSpacing(2);
    tree->addWidget(new FolderTreeRow(
        m_answers.directoryPath.isEmpty() ? t(QStringLiteral("orderFormatDiskPlaceholder")) : m_answers.directoryPath,
        AppIcon::Storage, 0));
    tree->addWidget(
        new FolderTreeRow(m_answers.catalogName.isEmpty() ? t(QStringLiteral("catalogHint")) : m_answers.catalogName,
                          AppIcon::Folder, 18));
    tree->addWidget(new FolderTreeRow(clientForPreview(), AppIcon::Folder, 36));
    for (const QString &number : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        const QString name =
            previewForPreset(m_answers.orderFormatPreset, clientForPreview(), number, m_now(), m_answers.dateFormat);
        tree->addWidget(new FolderTreeRow(name, AppIcon::Folder, 54));
    }
    card->addChild(preview, 20);
    QLabel *more = configuratorLabel(t(QStringLiteral("orderFormatMoreOptions")), 12, true);
    more->setAlignment(Qt::AlignCenter);
    card->addChild(more, 12);
    card->addChild(new StepButton(StepButton::Kind::Primary, t(QStringLiteral("continue")), m_actions.next), 24);
    m_enter = m_actions.next;
    return card;
}

QWidget *ConfiguratorSteps::buildAmountStep(bool monthly)
{
    const QString prefix = monthly ? QStringLiteral("monthly") : QStringLiteral("hourly");
    const auto key = [&prefix](const char *suffix) { return prefix + QLatin1String(suffix); };
    QWidget *image = nullptr;
    if (monthly) {
        QImageReader picture(kScreen3);
        image = new CardPicture(picture.read(), kStepImageHeight, 12);
    }
    auto *card = new StepCard(t(key("Title")), t(key("Subtitle")), image, monthly ? 10 : 32, monthly ? 10 : 16);
    card->setObjectName(prefix + QStringLiteral("Step"));
    card->addChild(infoBlock(t(key("InfoTitle")), t(key("InfoBody"))), 0);
    QString &fieldText = monthly ? m_fields.monthly : m_fields.hourly;
    QString &answer = monthly ? m_answers.monthlyGoal : m_answers.hourlyRate;
    // Amounts keep a decimal part: a digits-only field would turn "12.50" into 1250.
    auto *field = new InputField(fieldText, t(key("Hint")), [&fieldText, &answer](const QString &text) {
        fieldText = text;
        answer = text;
    });
    AmountInput::attach(field);
    field->setObjectName(prefix + QStringLiteral("Field"));
    card->addChild(field, 20);
    const QString error = key("Error");
    m_enter = [this, &fieldText, &answer, error] {
        const QString text = fieldText.trimmed();
        if (text.isEmpty()) {
            m_actions.showError(t(error));
            return;
        }
        answer = text;
        m_actions.next();
    };
    card->addChild(new StepButton(StepButton::Kind::Primary, t(QStringLiteral("continue")), m_enter), 20);
    return card;
}

QWidget *ConfiguratorSteps::buildClientStep()
{
    auto *card = new StepCard(t(QStringLiteral("clientTitle")), t(QStringLiteral("clientSubtitle")));
    card->setObjectName(QStringLiteral("clientStep"));
    auto *field = new InputField(m_fields.client, t(QStringLiteral("clientHint")), [this](const QString &text) {
        m_fields.client = text;
        m_answers.clientName = text;
    });
    field->setObjectName(QStringLiteral("clientField"));
    card->addChild(field, 0);
    m_enter = [this] {
        const QString name = m_fields.client.trimmed();
        if (name.isEmpty()) {
            m_actions.showError(t(QStringLiteral("clientError")));
            return;
        }
        // A name that gives no folder name (only dots, blanks or combining marks, a device name) is refused here, as
        // the clients page refuses it, rather than leaving the first client without a folder.
        if (!PathGuard::isUsableComponent(name)) {
            m_actions.showError(t(QStringLiteral("clientInvalid")));
            return;
        }
        m_answers.clientName = name;
        m_actions.next();
    };
    auto *next = new StepButton(StepButton::Kind::Primary, t(QStringLiteral("continue")), m_enter);
    auto *skip = new StepButton(StepButton::Kind::Secondary, t(QStringLiteral("skip")), [this] {
        m_answers.clientName.clear();
        m_actions.next();
    });
    card->addChild(row({next, skip}), 20);
    return card;
}

QWidget *ConfiguratorSteps::buildLogoStep()
{
    auto *card = new StepCard(t(QStringLiteral("logoTitle")), t(QStringLiteral("logoSubtitle")));
    card->setObjectName(QStringLiteral("logoStep"));
    if (m_answers.logoPath) {
        engine::PictureFile file(*m_answers.logoPath);
        file.reader().setAutoTransform(true);
        auto *picture = new CardPicture(file.read(), kLogoHeight, 0);
        picture->setObjectName(QStringLiteral("logoPicture"));
        card->addChild(picture, 0);
    }
    auto *name =
        new ElidedLabel(m_answers.logoPath ? QFileInfo(*m_answers.logoPath).fileName() : t(QStringLiteral("logoNone")),
                        Qt::AlignHCenter);
    name->setObjectName(QStringLiteral("logoName"));
    card->addChild(name, 12);
    auto *choose = new StepButton(StepButton::Kind::Primary, t(QStringLiteral("logoChoose")), m_actions.pickLogo);
    choose->setObjectName(QStringLiteral("chooseLogoButton"));
    auto *onward =
        new StepButton(StepButton::Kind::Secondary,
                       t(m_answers.logoPath ? QStringLiteral("continue") : QStringLiteral("skip")), m_actions.next);
    card->addChild(row({choose, onward}), 20);
    m_enter = m_actions.next;
    return card;
}

QWidget *ConfiguratorSteps::buildFinishStep()
{
    auto *card = new StepCard(t(QStringLiteral("finishTitle")), t(QStringLiteral("finishSubtitle")));
    card->setObjectName(QStringLiteral("finishStep"));
    card->addChild(new SummaryRow(AppIcon::Folder, t(QStringLiteral("stepDirectory")), m_answers.directoryPath), 0);
    card->addChild(new SummaryRow(AppIcon::MenuBook, t(QStringLiteral("stepCatalog")), m_answers.catalogName), 4);
    card->addChild(new SummaryRow(AppIcon::AttachMoney, t(QStringLiteral("stepHourly")), m_answers.hourlyRate), 4);
    card->addChild(new SummaryRow(AppIcon::TrackChanges, t(QStringLiteral("stepMonthly")), m_answers.monthlyGoal), 4);
    if (!m_answers.clientName.isEmpty())
        card->addChild(new SummaryRow(AppIcon::Person, t(QStringLiteral("stepClient")), m_answers.clientName), 4);
    auto *check = new QWidget;
    auto *centred = new QHBoxLayout(check);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(new ConfiguratorIcon(AppIcon::CheckCircle, 64, AppColors::configuratorAccent()), 0,
                       Qt::AlignCenter);
    card->addChild(check, 24);
    auto *launch =
        new StepButton(StepButton::Kind::Primary, t(QStringLiteral("finishButton")), m_actions.completeSetup);
    launch->setObjectName(QStringLiteral("launchButton"));
    card->addChild(launch, 24);
    m_enter = m_actions.completeSetup;
    return card;
}

} // namespace quorvel::app
