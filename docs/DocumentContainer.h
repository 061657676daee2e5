#pragma once
// OLE1 on the document screens: a Word document that the program carries in its resources,
// shown only as its icon. A double click hands a private copy to the desktop's word processor.

#include <QString>
#include <QWidget>

class DocumentContainer : public QWidget
{
    Q_OBJECT
public:
    // The user type of both documents, as the word processor registers it.
    static constexpr const char* UserType = "Documento Microsoft Word";
    static constexpr const char* MimeType = "application/msword";

    DocumentContainer(const QString& resource, const QString& caption, QWidget* parent = nullptr);

    QString resource() const { return m_resource; }
    QString caption() const { return m_caption; }

    // Writes a new read-only copy of the document into the program's private folder under the
    // temporary folder and asks the desktop to open it; a failure is reported in a message. The
    // copy stays behind, as the word processor reads it after we return; copies older than a day
    // go at the next opening. Returns the copy's path, or an empty string when it could not be
    // written.
    QString activate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString writeCopy(const QString& folder) const;
    void drawIcon(QPainter& painter, const QRectF& box) const;

    QString m_resource;
    QString m_caption;
};
