// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_error.h"

#include <cerrno>

namespace ampelora::loadlist {

// Turns an errno into a fixed French phrase through one switch, without strerror() and its
// dependence on the locale. Codes that call for the same words share a case. The caller has to
// save errno right after the failing call, since later calls may change it.
std::string systemError(int error) {
  switch (error) {
    case ENOENT:
      return "fichier ou dossier inexistant";
    case EACCES:
    case EPERM:
      return "permission refusée";
    case EISDIR:
      return "c'est un dossier, pas un fichier";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case ENOSPC:
      return "plus de place sur le périphérique";
    case EDQUOT:
      return "quota de disque dépassé";
    case EPIPE:
      return "la sortie a été fermée (tube rompu)";
    case EBADF:
      return "sortie ou entrée fermée";
    case EIO:
      return "erreur d'entrée-sortie";
    case EFBIG:
      return "fichier trop gros";
    case ENAMETOOLONG:
      return "nom trop long";
    case ELOOP:
      return "trop de liens symboliques";
    case EMFILE:
    case ENFILE:
      return "trop de fichiers ouverts";
    case EROFS:
      return "système de fichiers en lecture seule";
    case ENXIO:
    case ENODEV:
      return "périphérique absent";
    // Keeps the number so that an unlisted code can still be looked up; 0 would read "erreur
    // système n° 0".
    default:
      return "erreur système n° " + std::to_string(error);
  }
}

}  // namespace ampelora::loadlist
