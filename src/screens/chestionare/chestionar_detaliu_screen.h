#pragma once

#include "models/teste_models.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace platform {
class FileDialogs;
}

// One questionnaire of the library with its questions and options: every change goes to the
// server at once and the questionnaire is read again; only the title and the description
// wait for "Salveaza". Images of questions and options, and the answer key's preview.
class ChestionarDetaliuScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChestionarDetaliuScreen)
public:
    explicit ChestionarDetaliuScreen(int chestionarId, QWidget *parent = nullptr);
    ~ChestionarDetaliuScreen() override;

    struct Stare
    {
        bool loading = true;
        std::optional<QString> eroare;
        std::optional<QJsonObject> chestionar;
        QList<IntrebareDB> intrebari;
    };
    const Stare &stare() const { return m_stare; }
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    QString _tipChestionar() const;
    bool _esteTest() const;

    QCoro::Task<> _load();
    QCoro::Task<> _saveChestionar();
    // The title or the description differ from what was last loaded or saved.
    bool _infoModificat() const;
    QCoro::Task<> _addIntrebare();
    QCoro::Task<> _editIntrebare(IntrebareDB intrebare);
    QCoro::Task<> _deleteIntrebare(IntrebareDB intrebare);
    QCoro::Task<> _addOptiune(IntrebareDB intrebare);
    QCoro::Task<> _editOptiune(OptiuneDB optiune, QString tipIntrebare);
    QCoro::Task<> _deleteOptiune(OptiuneDB optiune);
    QCoro::Task<> _uploadImagineIntrebare(int intrebareId, bool areImagine);
    QCoro::Task<> _uploadImagineOptiune(int optiuneId, bool areImagine);
    QCoro::Task<> _deleteImagineIntrebare(int intrebareId);
    QCoro::Task<> _deleteImagineOptiune(int optiuneId);
    QCoro::Task<> _previzualizarePdf();

private:
    void _deseneaza();
    QWidget *_buildContent();
    QWidget *_buildIntrebareCard(qsizetype pozitie, const IntrebareDB &intrebare, QWidget *parent);
    QWidget *_buildOptiuneRow(qsizetype pozitie, const OptiuneDB &optiune, const IntrebareDB &intrebare,
                              QWidget *parent);
    QWidget *_buildImagine(const std::optional<QString> &mime, const QString &url, QWidget *parent);
    QToolButton *_meniu(bool areImagine, std::function<void(const QString &)> alege, QWidget *parent);
    // A change on the server, then the reload; a failure as "Eroare: ...".
    QCoro::Task<> _schimba(QCoro::Task<> cerere, QString mesaj = {});
    QCoro::Task<> _uploadImagine(int id, bool areImagine, bool optiune);
    QCoro::Task<> _deleteImagine(int id, bool optiune);
    QCoro::Task<bool> _confirma(QString titlu, QString text, QString buton, bool rosu);

    int m_id;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    // What the last load put in the two fields: an edit since then survives the next reload.
    QString m_titluIncarcat;
    QString m_descriereIncarcata;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    QWidget *m_continut = nullptr;
    QLineEdit *m_titlu = nullptr;
    QPlainTextEdit *m_descriere = nullptr;
    QToolButton *m_pdf = nullptr;
    QPushButton *m_adauga = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
