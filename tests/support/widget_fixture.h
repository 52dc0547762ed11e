#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace test_fixture {

// The texts of the labels of this object name below `root`, in creation order.
inline QStringList texte(QWidget *root, const QString &name)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        out.append(label->text());
    return out;
}

} // namespace test_fixture
