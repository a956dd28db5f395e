/*
 * Draws a check-state cell as the style's item background with a check box centred on it. A left
 * press, the space key or the select key toggles the state through the model. Drawn boxes are
 * cached as pixmaps, and the cache is emptied when the style or palette differs from the one it
 * was drawn with. The last index toggled by a press is kept so that undoLastToggle can reverse
 * that toggle once.
 */
#include "toolkit/checkboxcell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QStyle>

void CheckBoxCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid())
        return QStyledItemDelegate::paint(painter, option, index);

    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator; // drawn below, centred
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionButton box;
    const bool on = state.toInt() == Qt::Checked;
    box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    // The top-left point that puts the indicator's centre on the cell's centre.
    const QPoint at = option.rect.center() - indicator.center() + indicator.topLeft();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (style != m_boxStyle || box.palette.cacheKey() != m_boxPalette) {
        m_boxes.clear();
        m_boxStyle = style;
        m_boxPalette = box.palette.cacheKey();
    }
    // Bit 0 holds the state, bits 1 to 12 the width, bits 13 to 24 the height and bits 25 upward
    // the ratio in hundredths. A checked 13 by 13 box at ratio 1.5 keys 1 | 13<<1 | 13<<13 |
    // 150<<25.
    const quint64 look = quint64(on) | quint64(indicator.width() & 0xFFF) << 1 | quint64(indicator.height() & 0xFFF) << 13
        | quint64(qRound(ratio * 100) & 0xFFFF) << 25;
    auto kept = m_boxes.constFind(look);
    if (kept == m_boxes.constEnd()) {
        // Sized in device pixels and tagged with the ratio, so it draws at the indicator's logical
        // size.
        QPixmap drawn(indicator.size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter onto(&drawn);
        QStyleOptionButton alone(box);
        alone.rect = QRect(QPoint(0, 0), indicator.size());
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &alone, &onto, widget);
        onto.end();
        kept = m_boxes.insert(look, drawn);
    }
    painter->drawPixmap(at, *kept);
}

bool CheckBoxCell::toggle(QAbstractItemModel* model, const QModelIndex& index)
{
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool CheckBoxCell::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!index.data(Qt::CheckStateRole).isValid() || !(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // Only presses are remembered, so a double-click handler can take this toggle back.
        m_lastToggled = index;
        toggle(model, index);
        return false; // the view still makes the cell current
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Taken without acting, so neither the release nor the second press of a double-click
        // toggles the cell again.
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        // Clearing the index means undoLastToggle cannot reverse a key toggle.
        m_lastToggled = QPersistentModelIndex();
        return toggle(model, index);
    }
    default:
        return false;
    }
}

void CheckBoxCell::undoLastToggle(const QModelIndex& index)
{
    if (!m_lastToggled.isValid() || m_lastToggled != index)
        return;
    // Cleared before toggling, so a second call for the same cell does nothing.
    m_lastToggled = QPersistentModelIndex();
    // QModelIndex hands out only a const model, hence the cast.
    toggle(const_cast<QAbstractItemModel*>(index.model()), index);
}
