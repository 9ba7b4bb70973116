// The two screens: one frame of the menu, one frame of the game.
#pragma once

void Menu();
void Game();
