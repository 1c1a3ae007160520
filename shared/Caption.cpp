#include "Caption.h"

#include <QLabel>

#include <algorithm>

namespace caption {

namespace {

constexpr int kGap = 6; // between a caption's text and its control, and controls moved up to others

bool sameRow(const QWidget &a, const QWidget &b)
{
    return a.y() <= b.geometry().bottom() && b.y() <= a.geometry().bottom();
}

// How far the control must move right so that it does not cover the text of the caption before
// it, nor come closer than the gap to its left neighbour moved by `neighbourShift` (controls that
// were laid out closer keep their distance).
int shiftAfter(const QWidget &neighbour, int neighbourShift, const QWidget &control)
{
    const auto *label = qobject_cast<const QLabel *>(&neighbour);
    if (label && label->buddy() == &control)
        return std::max(0, neighbourShift + label->x() + label->sizeHint().width() + kGap - control.x());
    const int room = control.x() - (neighbour.x() + neighbour.width());
    return std::max(0, neighbourShift - std::max(0, room - kGap));
}

// The controls of one row, from left to right: each caption gets its full width, and each control
// moves as far as the one before it and its caption make it.
void makeRoomInRow(QList<QWidget *> row)
{
    std::sort(row.begin(), row.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    QList<int> shifts(row.size(), 0);
    for (qsizetype i = 1; i < row.size(); ++i)
        shifts[i] = shiftAfter(*row[i - 1], shifts[i - 1], *row[i]);
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(row[i]))
            label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        row[i]->move(row[i]->x() + shifts[i], row[i]->y());
    }
}

} // namespace

QString name(const QString &caption)
{
    QString name = caption;
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

void names(QLabel &label, QWidget &control)
{
    label.setBuddy(&control);
    control.setAccessibleName(name(label.text()));
}

QLabel *of(QWidget &control, const QString &text)
{
    auto *label = new QLabel(text, control.parentWidget());
    names(*label, control);
    return label;
}

int makeRoomForCaptions(QWidget &window)
{
    const QList<QWidget *> controls = window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QList<QWidget *> placed;
    for (QWidget *control : controls) {
        const auto *label = qobject_cast<QLabel *>(control);
        if (!label || !label->buddy() || placed.contains(control))
            continue;
        QList<QWidget *> row;
        for (QWidget *other : controls) {
            if (sameRow(*control, *other))
                row.append(other);
        }
        makeRoomInRow(row);
        placed += row;
    }
    int right = 0;
    for (const QWidget *control : controls)
        right = std::max(right, control->x() + control->width());
    return right;
}

} // namespace caption
