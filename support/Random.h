// The program's pseudo-random numbers: a linear congruential generator giving 0 to 32767.
#pragma once

void Randomize();                 // seeds with the current time in seconds
void SeedRandom(unsigned seed);   // for tests
int RandomNumber();               // 0 .. 32767
