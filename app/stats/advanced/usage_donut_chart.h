#pragma once

#include <QColor>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

namespace quorvel::app {

// The app-usage page's ring: one section per application in its colour, sized by its seconds, 2 pixels apart around
// a hole of 36 pixels and 46 pixels wide (less when the chart is lower), a section of 8 % or more labelled with its
// share. A new set of sections grows in over 150 ms.
class UsageDonutChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 150;
    static constexpr int kRadius = 46;
    static constexpr int kHoleRadius = 36;
    static constexpr double kLabelledShare = 8.0;

    struct Section {
        double value = 0;
        QColor color;
    };

    explicit UsageDonutChart(QWidget *parent = nullptr);

    void setSections(const QList<Section> &sections);
    // The labels drawn, in section order ("" for a section too small to be labelled).
    QStringList labels() const;
    // The small text at the bottom right.
    void setCaption(const QString &caption);

    QSize sizeHint() const override { return {200, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Section> m_sections;
    QString m_caption;
    QVariantAnimation m_grow;
    double m_shown = 1.0;
};

} // namespace quorvel::app
