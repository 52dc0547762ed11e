#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

// Small helpers of the exam-mark screens' tests: choosing in a drop-down as a user
// does, finding a pupil's row, a chip or the last message shown.
namespace examene_test {

// Picks the item with this text and reports the choice, as a click on it would.
inline bool alege(QComboBox *combo, const QString &text)
{
    const int index = combo ? combo->findText(text) : -1;
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    return true;
}

inline QStringList itemi(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

inline QFrame *rand(QWidget *root, const QString &nume)
{
    for (QFrame *f : root->findChildren<QFrame *>(QStringLiteral("randElev")))
        if (f->property("nume").toString() == nume && f->isVisibleTo(root))
            return f;
    return nullptr;
}

inline QStringList numeRanduri(QWidget *root)
{
    QStringList out;
    for (QFrame *f : root->findChildren<QFrame *>(QStringLiteral("randElev")))
        if (f->isVisibleTo(root))
            out.append(f->property("nume").toString());
    return out;
}

// The text of the first label of that name that is shown.
inline QString textCopil(QWidget *root, const QString &name)
{
    if (!root)
        return {};
    for (QLabel *label : root->findChildren<QLabel *>(name))
        if (label->isVisibleTo(root))
            return label->text();
    return {};
}

inline QPushButton *chip(QWidget *root, const QString &text)
{
    for (QPushButton *b : root->findChildren<QPushButton *>(QStringLiteral("chip")))
        if (b->text() == text)
            return b;
    return nullptr;
}

inline QPushButton *vizibil(QWidget *root, const QString &name)
{
    for (QPushButton *b : root->findChildren<QPushButton *>(name))
        if (b->isVisibleTo(root))
            return b;
    return nullptr;
}

inline QString ultimulSnack(QWidget *root)
{
    const QList<QLabel *> snacks = root->findChildren<QLabel *>(QStringLiteral("snack"));
    return snacks.isEmpty() ? QString() : snacks.last()->text();
}

inline QString fondSnack(QWidget *root)
{
    const QList<QLabel *> snacks = root->findChildren<QLabel *>(QStringLiteral("snack"));
    return snacks.isEmpty() ? QString() : snacks.last()->styleSheet();
}

inline void stergeSnackuri(QWidget *root)
{
    for (QLabel *l : root->findChildren<QLabel *>(QStringLiteral("snack")))
        delete l;
}

inline QString q(const QUrlQuery &query, const char *key)
{
    return query.queryItemValue(QString::fromLatin1(key));
}

} // namespace examene_test
