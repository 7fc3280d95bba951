// Services that the install wizard needs and that arrive with it. Their headers will sit beside
// this one:
//   process.h          creating a process from one command-line text, waiting for its end or for
//                      its first wait for input
//   wizard_signal.h    SIGUSR1 as the wizard signal, SORREL_PID for the programs it starts
//   shell_file_op.h    copy, move and delete of one source with whole trees and wildcards
//   special_folders.h  special folders by number, mapped to XDG and common Linux folders
#pragma once
