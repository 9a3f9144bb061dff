float f < string s = "x";
