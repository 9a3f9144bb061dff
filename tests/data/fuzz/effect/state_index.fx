technique T { pass P { MinFilter[300] = Linear; } }
