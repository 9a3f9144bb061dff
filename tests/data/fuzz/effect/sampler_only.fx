texture t; sampler s = sampler_state { Texture = (t); AddressU = Wrap; AddressV = Mirror; BorderColor = 0xff00ff00; };
