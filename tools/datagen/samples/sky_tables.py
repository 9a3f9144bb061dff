"""The sky-dome list: the sample dome's scene and its three strip meshes (stars, clouds, far
clouds) with the effects of the normal and the under-water dome. The strips bring their own
colours and list no textures; the effects ("SkyDome.fx" among the sample shaders) colour and move
them."""
from xmlgen import element, document


def sky_dome_list_info():
    meshes = [
        element("Mesh", [("MeshName", "stars"), ("SkyEffectName", "sky_stars"), ("WaterEffectName", "water_sky"),
                         ("Enable", 1), ("RenderOrder", 0), ("TextureCount", 0)], indent=3),
        element("Mesh", [("MeshName", "clouds"), ("SkyEffectName", "sky_clouds"), ("WaterEffectName", "water_sky"),
                         ("Enable", 1), ("RenderOrder", 1), ("TextureCount", 0)], indent=3),
        element("Mesh", [("MeshName", "farclouds"), ("SkyEffectName", "sky_far_clouds"),
                         ("WaterEffectName", "water_sky"), ("Enable", 1), ("RenderOrder", 2), ("TextureCount", 0)],
                indent=3),
    ]
    dome = element("SkyDome", [("ID", 0), ("Name", "skydome.nif"), ("MeshCount", 3)], meshes, indent=2)
    return document("SkyDomeListInfo", [element("SkyDomeRoot", [("count", 1)], [dome])])


FILES = {"SkyDomeListInfo.xml": sky_dome_list_info}
