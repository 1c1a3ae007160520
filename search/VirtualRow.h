#pragma once
// The cells of one row of a virtual list, as the list's row request fills them: a text and a
// back colour per column, columns counted from 1.

#include <QColor>
#include <QString>
#include <QVector>

class VirtualRow {
public:
    explicit VirtualRow(int columns = 0);

    void setText(int column, const QString &text);
    void setBackColor(int column, const QColor &color);
    QString text(int column) const;
    QColor backColor(int column) const; // invalid when the request set none

private:
    bool holds(int column) const { return column >= 1 && column <= m_texts.size(); }

    QVector<QString> m_texts;
    QVector<QColor> m_colors;
};
