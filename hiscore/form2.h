// The hall-of-fame window "ประวัติคนเก่ง" and the step that enters a winning time.
#pragma once

#include <QString>

class Dialogs;
class QWidget;

// Opens the hall of fame modally over `parent`; returns when the player has closed it.
void ShowHallOfFame(Dialogs& dialogs, QWidget* parent);

// After a win: when the game time (the first five characters of the stored time text) beats
// the tenth time, asks for the player's name, enters, sorts and saves the table and shows it.
void HiScoreNewEntry(const QString& timeText, Dialogs& dialogs, QWidget* parent);
