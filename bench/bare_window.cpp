// A bare Qt window of the panel's size and place, the yardstick for the program's start time
// (bench/start_time.py): the least any Qt program needs to show such a window.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {
class Panel : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0x12, 0x13, 0x16)); }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Panel panel;
    panel.setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    panel.setGeometry(1482, 10, 428, 700);
    panel.show();
    return application.exec();
}
