#pragma once
// The class table's item delegate: it measures each distinct text once. Fitting the columns asks the size of forty
// rows of every column, and a class repeats most of its texts (levels, sexes, ages, scores).

#include "results_screen/TextSizes.h"

#include <QStyledItemDelegate>

class TextSizeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // As the stock delegate's, for a model whose cells differ in their text alone: no icon, check box, font or size
    // of their own.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable TextSizes m_sizes;
};
