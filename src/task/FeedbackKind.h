// FeedbackKind: the feedback the control bar shows in place of its elements. The task model
// decides which one shows; the bar draws its caption: fkDobrze "DOBRZE" (green), fkZle "ŹLE"
// (red), fkMinalCzas "MINĄŁ CZAS", fkPoprawic "PROSZĘ POPRAWIĆ", fkPrawidlowe "PRAWIDŁOWE
// WYKONANIE" (black), fkNone nothing.
#pragma once

enum FeedbackKind {
  fkDobrze = 0,
  fkZle = 1,
  fkMinalCzas = 2,
  fkPoprawic = 3,
  fkPrawidlowe = 4,
  fkNone = 5,
};
