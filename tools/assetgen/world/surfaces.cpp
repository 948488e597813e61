/*
 * Fills in the Surface records that a mesh builder turns into materials, some lit by the lamps and
 * others by their emissive colour alone. Fields a function doesn't set keep whatever Surface
 * starts with.
 */
#include "tools/assetgen/world/world_parts.h"

namespace world {

Surface textured(const std::string& name, const std::string& texture, float diffuse, float ambient, float specular,
    float shininess)
{
    Surface s;
    s.name = name;
    s.texture = texture;
    s.diffuse = {diffuse, diffuse, diffuse};
    s.ambient = {ambient, ambient, ambient};
    s.specular = {specular, specular, specular};
    s.shininess = shininess;
    return s;
}

Surface coloured(const std::string& name, Rgb colour, float specular, float shininess)
{
    Surface s;
    s.name = name;
    s.diffuse = c3(colour);
    // Ambient is four fifths of diffuse, so a channel of 0.5 gets 0.4.
    s.ambient = c3(colour * 0.8f);
    s.specular = {specular, specular, specular};
    s.shininess = shininess;
    return s;
}

Surface glowing(const std::string& name, const std::string& texture, Rgb colour)
{
    Surface s;
    s.name = name;
    s.texture = texture;
    s.diffuse = {0, 0, 0};
    s.ambient = {0, 0, 0};
    s.emissive = c3(colour);
    return s;
}

Surface masked(const std::string& name, const std::string& texture, const std::string& mask)
{
    // With no colour passed, glowing uses white, so emissive is 1 in each channel.
    Surface s = glowing(name, texture);
    s.alphaMap = mask;
    return s;
}

Surface shadow(const std::string& name, Rgb colour)
{
    Surface s;
    s.name = name;
    s.diffuse = {0, 0, 0};
    s.ambient = {0, 0, 0};
    s.emissive = c3(colour);
    return s;
}

} // namespace world
