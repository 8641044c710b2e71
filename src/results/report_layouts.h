// The layouts of the result reports of a load case, in one place: the
// results phase writes the listing with them, and the pictures tool reads
// the listing back and prints its own tables with the same edits, so that
// its pages and the listing never disagree.
#pragma once

#include "run/layout_text.h"

namespace grelha {

inline constexpr LayoutText kCaseHeading =
    "(/,5X,75('='),/,5X,'CARREGAMENTO: ',8A1,'     (GRELHA: ',A20,' )',/,5X,75('='))";

// Node, displacement Z, rotation about X, rotation about Y.
inline constexpr LayoutText kDisplacementHeading =
    "(/,/,/,5X,75('='),/,5X,'DESLOCAMENTOS NODAIS',/,/,5X,'NO',15X,'DESLOC Z',16X,'ROTACAO X',"
    "16X,'ROTACAO Y',/,5X,75('='),/)";
inline constexpr LayoutText kDisplacementLine = "(4X,I4,11X,F11.7,14X,F11.7,14X,F11.7)";

// Bar, initial node and its V M T; final node and its V M T; a blank line.
inline constexpr LayoutText kEndForcesHeading =
    "(/,/,/,5X,75('='),/,5X,'ESFORCOS NAS EXTREMIDADES DAS BARRAS',/,/,5X,'BARRA',10X,'NO',10X,"
    "'CORTANTE',12X,' M FLETOR',10X,' M TORCOR',/,5X,75('='),/)";
inline constexpr LayoutText kEndForcesLines =
    "(5X,I4,9X,I4,7X,F11.3,10X,F11.3,8X,F11.3,/,18X,I4,7X,F11.3,10X,F11.3,8X,F11.3,/)";

// Node, force Z, moment about X, moment about Y.
inline constexpr LayoutText kResultantHeading =
    "(/,/,/,5X,75('='),/,5X,'RESULTANTES NODAIS',/,/,5X,'NO',16X,'FORCA Z',16X,'MOMENTO X',16X,"
    "'MOMENTO Y',/,5X,75('='),/)";
inline constexpr LayoutText kResultantLine = "(4X,I4,11X,F11.3,14X,F11.3,14X,F11.3)";

// Sum of the reactions, sum of the transverse loads, percent error.
inline constexpr LayoutText kEquilibriumCheck =
    "(/,5X,'SOMATORIO DAS REACOES TRANSVERSAIS ',27('.'),F13.3,/,5X,'SOMATORIO DAS FORCAS "
    "TRANSVERSAIS ATUANTES ',19('.'),F13.3,/,5X,'ERRO PERCENTUAL ',46('.'),F11.7,' %',/)";

// Bar, station k - 1, shear, bending moment, torque; a blank line before
// each bar.
inline constexpr LayoutText kStationsHeading =
    "(/,/,/,5X,75('='),/,5X,'ESFORCOS AO LONGO DAS BARRAS',/,/,5X,'BARRA',6X,'REL X/L',10X,"
    "'CORTANTE',11X,' M FLETOR',10X,' M TORCOR',/,5X,75('='))";
inline constexpr LayoutText kStationLine = "(5X,I4,9X,I2,'/10',7X,F11.3,9X,F11.3,8X,F11.3)";

}  // namespace grelha
