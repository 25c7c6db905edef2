#pragma once

// Windows and report forms of payables and the cash book.
void RegistraJanelasFinancas();
