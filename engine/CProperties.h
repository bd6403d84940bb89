// The settings of one training, named after the settings controls, with their values before the panel is read.
#pragma once

struct CProperties {
  int Poziom = 1;            // level of the combined material, 0-based
  int CzasTreningu = 30;     // minutes; 1380 stands for no limit
  int CzasReakcji = 5;       // minutes per task; 1380 stands for no limit
  int LiczbaPoprawek = 2;    // corrections per task; 0 when corrections are off
  int MinLiczbaZadan = 3;    // tasks needed for the training to count as done
  int PoziomNizszy = 60;     // lower threshold, percent correct
  int PoziomWyzszy = 80;     // upper threshold, percent correct
  bool Klawiatura = true;
  bool Panel = false;        // read from the panel, consulted by nothing
  bool Mysz = true;
  bool Ekran = false;        // touch screen; forces Mysz
  bool Analiza = false;
  bool Detekcja = true;
  bool InformacjaWzrokowa = true;
  bool InformacjaSluchowa = false;
  bool InformacjaZmianyPoziomu = false;
  int Informacja = 1;        // status panel: 0 nothing, 1 level number, 2 all rows
  int Szybkosc = 1;          // pace: 1 slow, 2 normal, 3 fast
  bool MaterialCw = false;   // train on one material part
  int Kategoria = 0;         // that part: 0 "kategorie", 1 "dodatkowe"
  int PozMaterial = 1;       // level within the part, 0-based
  bool FrazaPomocnicza = true;
};
