#pragma once

#include "core/portofoliu/schema_wizard.h"
#include "models/cadre_models.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ProgramaPicker;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace platform {
class FileDialogs;
}

// A portfolio document whose template carries a schema: the standard step (class, pupil,
// discipline, period) when the schema asks for it, the schema's own steps, the review, then
// the server's generation and its result. It closes with true from the result view. The
// operations are public so that tests drive them as the buttons do.
class PortofoliuDocumentWizardDynamic final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortofoliuDocumentWizardDynamic)
public:
    struct Intrari
    {
        QString tipDocument;
        QString denumireOficiala;
        QString claseAplicabile = QStringLiteral("all");
        QString restrictie;   // the form tutor's class name, for the form tutor's types
        QJsonObject schema;
    };

    struct Stare
    {
        int pasCurent = 0;
        QList<ClassRoom> clase;
        std::optional<ClassRoom> clasaAleasa;
        QList<Student> elevi;
        std::optional<Student> elevAles;
        QList<Subject> discipline;
        std::optional<Subject> disciplinaAleasa;
        QString perioadaAleasa;
        bool seIncarcaClase = false;
        bool seIncarcaElevi = false;
        bool toateClasele = false;
        QString textContext;
        bool seGenereaza = false;
        std::optional<QJsonObject> rezultat;
        bool saptamaniCerute = false;
        QString notaSaptamani;
    };

    explicit PortofoliuDocumentWizardDynamic(Intrari intrari, QWidget *parent = nullptr);
    ~PortofoliuDocumentWizardDynamic() override;

    const Stare &stare() const { return m_stare; }
    portofoliu::CampuriWizard &campuri() { return m_campuri; }
    const portofoliu::SchemaWizard &schema() const { return m_campuri.schema(); }
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    void _alegeClasa(int index);
    void _alegeElev(int index);
    void _alegeDisciplina(int index);
    void _next();
    void _back();
    std::optional<QString> _validateazaPasStandard() const;
    QCoro::Task<> _genereaza();
    QCoro::Task<> _selecteazaFisier(QString cheie);
    void _deschideAdresa(const QString &adresa);

Q_SIGNALS:
    void redesenat();
    void mesaj(const QString &text);

private:
    QCoro::Task<> _loadClase();
    QCoro::Task<> _loadDiscipline();
    QCoro::Task<> _loadElevi();
    QCoro::Task<> _precompleteazaSaptamani();
    void _retineSaptamani();
    void _snack(const QString &text, bool rosu = false);
    void _deseneaza();
    QWidget *_pasStandard();
    QWidget *_pasAditional(int j);
    QWidget *_pasFinal();
    QWidget *_buildCamp(const QJsonObject &camp);
    QWidget *_buildFileUpload(const QJsonObject &camp, QWidget *parinte);
    QWidget *_buildProgramaPicker(const QJsonObject &camp, bool faraRezerva);
    QWidget *_buildRezultat();
    QWidget *_eticheta(const QString &text, QWidget *parinte, bool bold = false);

    Intrari m_intrari;
    Stare m_stare;
    portofoliu::CampuriWizard m_campuri;
    int m_cerereElevi = 0;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
    // The pickers live across redraws while their class and discipline stay the same.
    QHash<QString, QPointer<ProgramaPicker>> m_pickere;
    QHash<QString, QPointer<QWidget>> m_rezerve;   // each syllabus file field's fallback box
    QWidget *m_pastrare = nullptr;

    QWidget *m_wizard = nullptr;
    QProgressBar *m_progres = nullptr;
    QScrollArea *m_zona = nullptr;
    QPushButton *m_inapoi = nullptr;
    QLabel *m_pas = nullptr;
    QPushButton *m_principal = nullptr;
    QVBoxLayout *m_radacina = nullptr;
    QWidget *m_vedereRezultat = nullptr;
};
