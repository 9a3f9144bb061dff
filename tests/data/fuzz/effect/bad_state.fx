technique T { pass P { NoSuchState = 1; } }
