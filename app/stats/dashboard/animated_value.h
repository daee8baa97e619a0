#pragma once

#include <QPointer>
#include <QWidget>

namespace quorvel::app {

// Holds one figure's view under a key (the figure's name and value): a view under the same key takes the old one's
// place at once; one under another key fades in over 500 ms while the old one fades out.
class AnimatedValue : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 500;

    explicit AnimatedValue(QWidget *parent = nullptr);
    void setView(const QString &key, QWidget *view);
    QString key() const { return m_key; }
    QWidget *view() const { return m_view; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fade(QWidget *view, bool in);

    QString m_key;
    QPointer<QWidget> m_view;
};

} // namespace quorvel::app
