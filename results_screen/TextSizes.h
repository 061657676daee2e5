#pragma once
// Sizes of texts measured in one font and style, each text once; forgotten when the font, the style or the caller's
// own variant (a sort mark shown or not) changes. The class table's delegate and header keep one each.

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

class QStyle;

class TextSizes
{
public:
    // The size of text, measured by measure() the first time it is asked in this font, style and variant.
    template <typename Measure>
    QSize sizeOf(const QString& text, const QFont& font, const QStyle* style, int variant, Measure measure)
    {
        if (font != m_font || style != m_style || variant != m_variant) {
            m_sizes.clear();
            m_font = font;
            m_style = style;
            m_variant = variant;
        }
        if (const auto known = m_sizes.constFind(text); known != m_sizes.cend())
            return *known;
        const QSize size = measure();
        m_sizes.insert(text, size);
        return size;
    }

private:
    QFont m_font;
    const QStyle* m_style = nullptr;
    int m_variant = 0;
    QHash<QString, QSize> m_sizes;
};
