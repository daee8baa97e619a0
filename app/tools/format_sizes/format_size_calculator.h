#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QComboBox;
class QUrl;
class QVBoxLayout;

namespace quorvel::app {

// The format page: pick a series and a format to see its size in millimetres and pixels, click a number to copy it,
// or open an empty template of the format in the application the desktop opens that kind of file with. The template
// is a fresh copy in the user's private temporary folder, so the built-in one stays as it is. Where no program opens
// that kind of file, the page says so and shows the folder holding the copy in the file manager.
class FormatSizeCalculator : public QWidget {
    Q_OBJECT
public:
    // What the page reaches outside itself; tests replace them.
    struct Hooks {
        // The folder for the copies; by default the user's private temporary folder (empty when there is none).
        std::function<QString()> privateFolder;
        // Hands a file to the desktop's default application for its type; by default QDesktopServices::openUrl,
        // which starts no command interpreter.
        std::function<bool(const QUrl &)> openUrl;
    };

    explicit FormatSizeCalculator(Hooks hooks = {}, QWidget *parent = nullptr);

    QString selectedSeries() const { return m_series; }
    QString selectedFormat() const { return m_format; }

    // What a tap on a template button does; the task ends once its notice is shown.
    QCoro::Task<> openTemplateFile(QString extension);

private:
    void selectSeries(const QString &series);
    void selectFormat(const QString &format);
    void rebuildDimensions();
    void copyToClipboard(const QString &text);

    Hooks m_hooks;
    QString m_series;
    QString m_format;
    QComboBox *m_seriesBox = nullptr;
    QWidget *m_formatArea = nullptr;
    QComboBox *m_formatBox = nullptr;
    QWidget *m_dimensions = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace quorvel::app
