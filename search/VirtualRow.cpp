/*
 * Keeps a row's texts and colours in vectors indexed from 0, while callers count columns from 1; a
 * column outside 1 to the size is ignored or reads as empty.
 */
#include "VirtualRow.h"

VirtualRow::VirtualRow(int columns)
    : m_texts(columns)
    , m_colors(columns)
{
}

void VirtualRow::setText(int column, const QString &text)
{
    if (holds(column))
        m_texts[column - 1] = text;
}

void VirtualRow::setBackColor(int column, const QColor &color)
{
    if (holds(column))
        m_colors[column - 1] = color;
}

QString VirtualRow::text(int column) const
{
    return holds(column) ? m_texts[column - 1] : QString();
}

QColor VirtualRow::backColor(int column) const
{
    return holds(column) ? m_colors[column - 1] : QColor();
}
