#include "results_screen/TextSizeDelegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

QSize TextSizeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Another font or style measures anew.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    if (option.font != m_font || style != m_style) {
        m_sizes.clear();
        m_font = option.font;
        m_style = style;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (const auto known = m_sizes.constFind(text); known != m_sizes.cend())
        return *known;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(text, size);
    return size;
}
