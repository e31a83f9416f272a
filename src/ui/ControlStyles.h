// The enumerations that describe how a control looks and sits: text alignment, vertical layout,
// panel bevels, border styles, form window states and positions, what closing a form does, and
// the pen, brush and shape styles of drawing.
#pragma once

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
// bsNone: no frame; bsSingle: a plain frame (edits: a border); bsSizeable: a resizable window;
// bsDialog: a fixed dialog frame.
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// poDesigned: where Left and Top say; poScreenCenter: centred on the screen when shown.
enum TPosition { poDesigned, poScreenCenter };
// What a closing form does after OnClose: nothing (caNone), hide (caHide), destroy itself later
// (caFree), or minimize (caMinimize, treated as caHide here).
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TBrushStyle { bsSolid, bsClear };
enum TShapeType { stRectangle, stSquare, stEllipse, stCircle };
enum TComboBoxStyle { csDropDown, csDropDownList };
