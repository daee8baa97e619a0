#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <optional>

namespace quorvel::app {

// The Basics card's logo box: a white rounded box 64 px high showing the user's logo fitted inside it, or, while
// there is none or its file is gone, a camera and "Add Logo". A click asks for a new logo.
class LogoBox : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit LogoBox(QWidget *parent = nullptr);

    // The logo's file; the box looks whether it is there at each call.
    void showLogo(const std::optional<QString> &path);
    bool showsLogo() const { return !m_logo.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_path;
    QPixmap m_logo;
};

} // namespace quorvel::app
