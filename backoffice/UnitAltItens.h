#pragma once

#include "backoffice/ItemPedido.h"

// The selected item of the current purchase order, changed.
class TFormAltItens : public JanelaItemPedido {
    Q_OBJECT
  public:
    explicit TFormAltItens(QWidget* parent = nullptr);

    void FormShow();

  protected:
    void showEvent(QShowEvent* e) override;
    void Grava() override;
};
