#pragma once

#include "models/template_discipline_model.h"

#include <QDialog>
#include <QList>

#include <optional>

#include <qcoro/qcorotask.h>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// One discipline template: its name, level and ordered disciplines. A template with an id
// above 0 is edited; none, or a copy with the id 0, is added. Accepted once the server saved
// it; a refusal shows the server's message inside and keeps what was typed.
class TemplateEditorDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateEditorDialog)
public:
    explicit TemplateEditorDialog(std::optional<TemplateDiscipline> sablon, QWidget *parent = nullptr);
    ~TemplateEditorDialog() override;

    bool editare() const { return m_idTemplate > 0; }
    std::optional<NivelFM> nivel() const { return m_nivel; }
    QStringList randuri() const;
    QLineEdit *rand(int pozitie) const;
    QWidget *maner(int pozitie) const;

    QCoro::Task<> salveaza();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RandTemplate
    {
        QWidget *linie = nullptr;
        QLabel *maner = nullptr;
        QLabel *numar = nullptr;
        QLineEdit *text = nullptr;
        QToolButton *sterge = nullptr;
    };

    void _adaugaDisciplina(const QString &text = {});
    void _stergeDisciplina(int pozitie);
    void _muta(int a, int b);
    void _redeseneaza();
    void _alegeNivel(NivelFM nivel);
    void _arataEroare(const std::optional<QString> &eroare);
    // The name, the level and the rows in their order, to tell what was edited.
    QStringList _instantaneu() const;

    int m_idTemplate = 0;
    std::optional<NivelFM> m_nivel;
    bool m_salvare = false;
    QLineEdit *m_denumire = nullptr;
    QList<QPushButton *> m_chipuri;
    QLabel *m_numar = nullptr;
    QVBoxLayout *m_linii = nullptr;
    QList<RandTemplate> m_randuri;
    QFrame *m_casetaEroare = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
    int m_tras = -1;
};
