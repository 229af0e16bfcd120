// What a screen reader reads: a control's window text. The owner-drawn controls show their
// captions from the program's own GBK tables, so their window texts are set to the same
// captions, as the system can hold them; the drawing never reads them back.
#pragma once
#include <windows.h>

// Sets control's window text to the bilingual GBK text: on the NT line as Unicode converted
// from code page 936 (the English part where that code page is not installed), on the
// non-NT line as the GBK bytes where the system's code page is 936, else the English part.
void NameControl(HWND control, const char *gbk);

// Adds a list item (a combo box's, with isCombo) named as NameControl names a control, and
// gives it data; the index it was added at, or a negative value.
LRESULT AddNamedItem(HWND list, int isCombo, int at, const char *gbk, LPARAM data);

// Names every owner-drawn button and label and every painted check box of dialog whose
// caption the tables hold.
void NameOwnerControls(HWND dialog);

// The English part of a bilingual text: the text without its double-byte characters and
// without the spaces that then lead or trail, into buffer (size bytes).
void EnglishPart(const char *gbk, char *buffer, int size);
