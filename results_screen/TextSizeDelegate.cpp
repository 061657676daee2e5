/*
 * Sizes cells by their display text alone, asking the stock delegate only for a text not yet
 * measured in the current font and style.
 */
#include "results_screen/TextSizeDelegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

QSize TextSizeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return m_sizes.sizeOf(index.data(Qt::DisplayRole).toString(), option.font, style, 0,
                          [&] { return QStyledItemDelegate::sizeHint(option, index); });
}
