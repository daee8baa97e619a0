#include "app/statements/pdf/pdf_document_writer.h"

#include <QPageSize>

#include <stdexcept>

namespace quorvel::app {

namespace {

// The writer is handed a device that is open already.
QIODevice *opened(QBuffer &buffer)
{
    buffer.open(QIODevice::WriteOnly);
    return &buffer;
}

} // namespace

PdfDocumentWriter::PdfDocumentWriter(QPageLayout::Orientation orientation)
    : m_buffer(&m_bytes), m_writer(opened(m_buffer))
{
    m_writer.setResolution(kResolution);
    m_writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    m_writer.setCreator(QString());
    if (!m_painter.begin(&m_writer))
        throw std::runtime_error("The PDF writer cannot start a document");
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

PdfDocumentWriter::~PdfDocumentWriter() = default;

void PdfDocumentWriter::newPage()
{
    if (!m_writer.newPage())
        throw std::runtime_error("The PDF writer cannot start a page");
}

QByteArray PdfDocumentWriter::finish()
{
    if (!m_painter.end())
        throw std::runtime_error("The PDF writer cannot finish the document");
    if (m_bytes.isEmpty())
        throw std::runtime_error("The PDF writer produced no document");
    return m_bytes;
}

} // namespace quorvel::app
