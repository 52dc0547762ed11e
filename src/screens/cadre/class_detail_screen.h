/*
 * Declares the screen for one class together with the state it draws from, which callers can read
 * but not change. The state is replaced by loads, which m_cereri numbers so that a late answer is
 * not taken for the newest.
 */
#pragma once

#include "models/cadre_models.h"
#include "widgets/cereri_noi.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;

namespace kit {
class ListaCarduri;
struct RandCard;
} // namespace kit

// The pupils of one of the teacher's classes; blocked pupils are shown but cannot be opened.
class ClassDetailScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassDetailScreen)
public:
    explicit ClassDetailScreen(ClassRoom clasa, QWidget *parent = nullptr);

    // Everything the screen draws from. After a failed reload `eroare` is set while the lists
    // still hold the last successful answer, so check it before relying on them.
    struct Stare
    {
        QList<Student> elevi;
        QList<Subject> discipline;
        QList<GradeValue> note;
        // Starts as true because the constructor begins a load straight away.
        bool loading = true;
        std::optional<QString> eroare;
    };
    const Stare &stare() const { return m_stare; }
    const ClassRoom &clasa() const { return m_clasa; }
    kit::ListaCarduri *lista() const { return m_lista; }

    void reincarca();

Q_SIGNALS:
    void elevDeschis(const Student &elev);
    void statisticiDeschise(const QList<Subject> &discipline);
    void sumarAfisat(const QString &text);

private:
    QCoro::Task<> _loadData();
    QCoro::Task<> _showStudentAllGrades(Student elev);
    void _deseneaza();
    static kit::RandCard _rand(const Student &elev, int pozitie);
    void _deschideElev(const Student &elev);
    void _deschideStatistici();

    ClassRoom m_clasa;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};
