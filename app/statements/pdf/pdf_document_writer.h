#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace quorvel::app {

// A PDF document drawn page by page into memory: A4 pages in the given orientation, without margins (the layouts
// keep their own), and a painter whose unit is the point. No creator is written into the file. Every failure throws
// std::runtime_error.
class PdfDocumentWriter {
public:
    static constexpr int kResolution = 72;

    explicit PdfDocumentWriter(QPageLayout::Orientation orientation);
    ~PdfDocumentWriter();

    PdfDocumentWriter(const PdfDocumentWriter &) = delete;
    PdfDocumentWriter &operator=(const PdfDocumentWriter &) = delete;

    // Draws on the current page, its top-left corner at (0, 0).
    QPainter &painter() { return m_painter; }
    // Ends the current page and starts the next one.
    void newPage();
    // Ends the document; its bytes.
    QByteArray finish();

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QPainter m_painter; // last: it ends before the writer goes
};

} // namespace quorvel::app
