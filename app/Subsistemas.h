#pragma once

// Registers the windows of every subsystem, so the menus find them by class name.
void RegistraSubsistemas();
