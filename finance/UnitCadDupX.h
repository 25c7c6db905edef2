#pragma once

#include "finance/Titulos.h"
#include "platform/ui/Teclas.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QToolButton;

// The payable titles: issue, alter, settle, clear the settlement and delete, one title at a
// time, on the shared PAGARQ dataset; the writes go through the Titulos service.
class TFormCadDupX : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCadDupX(QWidget* parent = nullptr);
    ~TFormCadDupX() override;

    QLineEdit* Edit1;      // Duplicata
    QLineEdit* Edit2;      // Codigo
    QLineEdit* Edit3;      // Fornecedor
    QLineEdit* MaskEdit1;  // Emissao
    QLineEdit* MaskEdit2;  // Vencimento
    QLineEdit* MaskEdit3;  // Baixa
    QLineEdit* Edit7;      // Tipo
    QLineEdit* Edit8;      // Banco
    QLineEdit* Edit4;      // Valor
    QLineEdit* Edit5;      // Juros
    QLineEdit* DBEdit1;    // BAIXA of the current title
    QComboBox* ComboBox1;
    QToolButton* SpeedButton1;  // F9/
    QToolButton* SpeedButton2;
    QPushButton* BitBtn2;  // F6/&Baixar
    QPushButton* BitBtn3;  // F7/Con&firmar
    QPushButton* BitBtn4;  // F8/&Retornar
    QPushButton* BitBtn1;  // Limpar Baixa
    QPushButton* BitBtn5;  // &Excluir

    void FormCreate();
    void FormClose();
    void Edit1Enter();
    void Edit1Exit();
    void Edit2Exit();
    void ComboBox1Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn1Click();
    void DBEdit1Exit();
    void BitBtn5Click();

    bool modoNovo() const { return novo_; }
    bool modoBaixa() const { return baixa_; }

  private:
    void Tecla(QKeyEvent& k);
    // Stores the current title as DBEdit1 left it, by `grava`; an error, such as nothing to
    // store or no date, is ignored and the edit dropped.
    void GravaBaixa(const std::function<void()>& grava);
    void MostraTitulo();
    void LimpaCampos();
    DadosTitulo LeCampos() const;
    // The title last found or picked, while Edit1 still holds its number.
    std::optional<int> TituloMostrado() const;

    bool novo_ = false;
    bool baixa_ = false;
    std::optional<int> id_;
    QString numero_;
    bool fechou_ = false;
    std::unique_ptr<plat::ui::TrocaTeclas> teclas_;
};
