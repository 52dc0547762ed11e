#pragma once

#include "core/portofoliu/reguli_documente.h"
#include "models/cadre_models.h"

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

// A portfolio document whose template has no schema: built-in steps decided by the type's
// code (class and pupil, discipline and period, the type's details, confirmation), then the
// server's generation and a short result. It closes with true from the result view. The
// operations are public so that tests drive them as the buttons do.
class PortofoliuDocumentWizard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuDocumentWizard)
public:
    struct Intrari
    {
        QString tipDocument;
        QString denumireOficiala;
        QString claseAplicabile = QStringLiteral("all");
        bool folosesteAi = false;
        QString restrictie;
    };

    struct Stare
    {
        int pasCurent = 0;
        QList<ClassRoom> clase;
        std::optional<ClassRoom> clasaAleasa;
        QList<Student> elevi;
        std::optional<Student> elevAles;
        bool seIncarcaClase = true;
        bool seIncarcaElevi = false;
        QList<Subject> discipline;
        std::optional<Subject> disciplinaAleasa;
        QString perioadaAleasa = QStringLiteral("anual");
        portofoliu::DetaliiDocument detalii;
        QString textContext;
        bool seGenereaza = false;
        std::optional<QJsonObject> rezultat;
    };

    explicit PortofoliuDocumentWizard(Intrari intrari, QWidget *parent = nullptr);
    ~PortofoliuDocumentWizard() override;

    const Stare &stare() const { return m_stare; }
    Stare &stareEditabila() { return m_stare; }
    QStringList pasi() const;

    void _alegeClasa(int index);
    void _alegeElev(int index);
    void _inainte();
    void _inapoi();
    QCoro::Task<> _genereaza();

Q_SIGNALS:
    void redesenat();
    void mesaj(const QString &text);

private:
    QCoro::Task<> _loadClase();
    QCoro::Task<> _loadDiscipline();
    QCoro::Task<> _loadElevi();
    void _snack(const QString &text, const QColor &culoare = {});
    void _deseneaza();
    QWidget *_buildPas1();
    QWidget *_buildPas2();
    QWidget *_buildPas3();
    QWidget *_buildPasFinal();
    QWidget *_buildRezultat();

    Intrari m_intrari;
    portofoliu::ReguliTip m_reguli;
    Stare m_stare;
    int m_cerereElevi = 0;
    QVBoxLayout *m_pasi = nullptr;
    QWidget *m_continut = nullptr;
};
