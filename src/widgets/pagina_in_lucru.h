#pragma once

#include <QWidget>

class QLabel;

namespace kit {

// Stands in for a screen whose module is not built yet: a top bar with the screen's
// title and a line that says so. The school modules' pages carry the common bar, the
// teacher's and the menus' pages a bar with a back arrow; a section inside a screen that
// has its own bar carries none.
class PaginaInLucru final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaginaInLucru)
public:
    enum class Bara { Comuna, Ecran, Niciuna };

    PaginaInLucru(const QString &titlu, const QString &mesaj, Bara bara, QWidget *parent = nullptr);

    // "Modulul „<titlu>” va fi disponibil în curând."
    static QString mesajModul(const QString &titlu);
    QString mesaj() const;

private:
    QLabel *m_text;
};

// The page of a module whose screen is not part of this build yet, with a back arrow.
QWidget *paginaInLucru(const QString &titlu, QWidget *parent);

} // namespace kit
