#pragma once

// Stickers per page.
struct PageLayoutModel {
  int rows = 0;
  int columns = 0;
};
