// Resource numbers of the program's own module.
#pragma once

// The framework's own command and string numbers.
#include "platform/framework/afxres.h"

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define ID_VIEW_OWNPICTURES 32771
// View > For parents...: the parents' window (never while locked).
#define ID_VIEW_FORPARENTS 32772

// Built-in pictures: letters A-Z, top-row digits 0-9, then the six other-key pictures.
#define IDB_FIRST_LETTER 129
#define IDB_FIRST_DIGIT 155
#define IDB_FIRST_OTHER 165
#define IDB_LAST_PICTURE 170
// The letters beyond A to Z of the family's alphabet (res/family_letters.h), shown only for a
// family's folder in a language that has them.
#define IDB_FIRST_FAMILY_LETTER 171
#define IDB_LAST_FAMILY_LETTER 189

// Strings
#define IDS_PROMPT 1
#define IDS_PICTURE_FOLDER 57346
#define IDS_SOUND_FOLDER 57347

// The parents' window: its words, and the one sentence it answers each task with ("%1" a letter or
// digit, a language's name or a count).
#define IDS_PARENTS_TITLE 300
#define IDS_PARENTS_LANGUAGE 301
#define IDS_PARENTS_OWN_PICTURES 302
#define IDS_PARENTS_PLAY 303
#define IDS_PARENTS_PHOTO 304
#define IDS_PARENTS_RECORD 305
#define IDS_PARENTS_STOP 306
#define IDS_PARENTS_SOUND_FILE 307
#define IDS_PARENTS_SHIPPED_PICTURE 308
#define IDS_PARENTS_SHIPPED_SOUND 309
#define IDS_PARENTS_CLOSE 310
#define IDS_PARENTS_CHOOSE_PHOTO 311
#define IDS_PARENTS_CHOOSE_SOUND 312
#define IDS_PARENTS_PICTURE_FILTER 313
#define IDS_PARENTS_SOUND_FILTER 314
#define IDS_PARENTS_REPLACE_PICTURE 315
#define IDS_PARENTS_REPLACE_SOUND 316
#define IDS_PARENTS_NOT_A_PICTURE 317
#define IDS_PARENTS_PHOTO_TOO_BIG 318
#define IDS_PARENTS_NOT_A_SOUND 319
#define IDS_PARENTS_NO_MICROPHONE 320
#define IDS_PARENTS_NOT_RECORDED 321
#define IDS_PARENTS_NOT_WRITTEN 322
#define IDS_PARENTS_NO_SHIPPED_SOUND 323
#define IDS_PARENTS_LANGUAGE_CHOSEN 324
#define IDS_PARENTS_LANGUAGE_FAILED 325
#define IDS_PARENTS_PHOTO_SAVED 326
#define IDS_PARENTS_RECORDING_SAVED 327
#define IDS_PARENTS_SOUND_SAVED 328
#define IDS_PARENTS_PICTURE_BACK 329
#define IDS_PARENTS_SOUND_BACK 330
#define IDS_PARENTS_RECORDING 331
