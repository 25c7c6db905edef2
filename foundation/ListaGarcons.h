#pragma once

#include "platform/db/Banco.h"

#include <optional>

class QComboBox;

// The staff lists of the reports: one item per VENDEDOR row, the code in `digitos` digits, a
// blank and the name, the code kept as the item's data (a code wider than its digits is still
// that code). In table order, or by name.
enum class OrdemGarcons { Tabela, Nome };
void PreencheGarcons(QComboBox* lista, plat::db::Conexao& c, int digitos, OrdemGarcons ordem);
// The code of the chosen item; none when the list is empty or nothing is chosen.
std::optional<int> GarcomEscolhido(const QComboBox* lista);
